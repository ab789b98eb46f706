#pragma once

class NControl;
class NXMLItem;

/// Creates the children (and layouts) that a control element of a GUI description holds, as children of
/// `control`. `NControl::LoadFromXml` calls it last, after the control's common attributes, so that a
/// control's children exist before the class-specific attributes are read. The GUI description loader,
/// which knows every control class by its element name, installs it; without one, elements load only their
/// own attributes.
using NControlChildLoader = void (*)(NControl& control, const NXMLItem& element);

/// Installs the loader (null removes it). Done once at start-up, before any description is loaded.
void NSetControlChildLoader(NControlChildLoader loader) noexcept;
NControlChildLoader NGetControlChildLoader() noexcept;
