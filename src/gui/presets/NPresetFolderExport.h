#pragma once

// Preset folder files (".npresets"): one folder of a preset library written as a document of its own,
// its element as the library holds it (a sub-folder's "Directory" with its "Name", or the library's root
// element with its attributes) with all its presets and sub-folders, indented "utf-8" as libraries are
// written. The file names no managed class: any folder file goes into any folder of any preset window.
//
// The preset window's "Export" writes the selected folder to such a file; "Import" replaces everything the
// selected folder holds by what the root element of a chosen file holds (its name, attributes and text are
// ignored, so any XML document with at least one element will do), after a question. Both ask for the file
// with the file dialog "ExportPresets", whose remembered folder, name and filter they share.

class NPresetWindow;
class NString;
class NXMLItem;

/// Writes `folder` (an element of a library, with everything below it) to the folder file at `path`, by
/// temporary file and replacement. Throws the file's `NException`.
void NExportPresetFolder(const NXMLItem& folder, const NString& path);

/// Throws when what `document`'s root element holds cannot go into `folder` (an element of a library): a
/// folder without "Name" (the required-attribute error) or elements that would lie deeper than a library
/// file is read ("Preset folders are nested too deeply.").
void NCheckPresetFolderImport(const NXMLItem& document, const NXMLItem& folder);

/// The change of "Import" once the user agreed: brings `window`'s library copy up to date with its file
/// (nothing happens when its selected folder has gone), checks `document` against the selected folder,
/// replaces the folder's content by copies of what `document`'s root holds (the folder keeps its own
/// name and attributes), builds the folder tree again with the root selected and the list showing the
/// root's presets, and writes the library. Throws as the command does; the tree and the list show the
/// library copy also when the write fails.
void NImportPresetFolder(NPresetWindow& window, const NXMLItem& document);
