/*
 * Turns one special declaration into the list of automation adapters for its object, chosen by the
 * declaration's kind. Both signal-generator kinds go through one helper, while the ADSR, envelope
 * and graph kinds add a single adapter each. The adapters receive the declaration's name and
 * editor reference along with the object, and the caller owns the returned list.
 */
#include "plugin/special/NSpecialParameterFactory.h"

#include "dsp/envelope/NADSR.h"
#include "dsp/envelope/NEnvelope.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/special/NADSRParameters.h"
#include "plugin/special/NEnvelopeParameters.h"
#include "plugin/special/NSignalGeneratorParameters.h"
#include "plugin/special/NSpecialParameterLinks.h"

namespace {

using Wrappers = std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>>;

void AddSignalGeneratorWrappers(Wrappers& wrappers, NPlugin& plugin, const NSpecialParameterDeclaration& d,
                                bool withHarmonics) {
    // The cast checks nothing at run time, so the declaration's kind must match the real type of
    // its object. The adapters made below all work on this same generator.
    auto& generator = *static_cast<NSignalGenerator*>(d.object);
    wrappers.push_back(
        std::make_unique<ParameterSignalGenerator>(d.name, plugin, generator, d.editorReference));
    wrappers.push_back(std::make_unique<ParameterSignalGeneratorStepSequencer>(d.name, plugin, generator,
                                                                               d.editorReference));
    wrappers.push_back(std::make_unique<ParameterSignalGeneratorStepSequencerTypes>(d.name, plugin, generator,
                                                                                    d.editorReference));
    wrappers.push_back(std::make_unique<ParameterSignalGeneratorTransformations>(d.name, plugin, generator,
                                                                                 d.editorReference));
    wrappers.push_back(std::make_unique<ParameterSignalGeneratorShapeHarmonics>(d.name, plugin, generator,
                                                                                d.editorReference));
    // Appended last, so the first five adapters keep positions 0 to 4 in both signal-generator
    // kinds and this one takes position 5.
    if (withHarmonics)
        wrappers.push_back(std::make_unique<ParameterSignalGeneratorHarmonics>(d.name, plugin, generator,
                                                                               d.editorReference));
}

} // namespace

Wrappers NCreateSpecialParameterWrappers(NPlugin& plugin, const NSpecialParameterDeclaration& declaration) {
    Wrappers wrappers;
    // A null object has to leave before the switch, since several cases dereference the cast
    // pointer at once.
    if (declaration.object == nullptr)
        return wrappers;
    switch (declaration.kind) {
    case NSpecialParameterKind::SignalGenerator:
        AddSignalGeneratorWrappers(wrappers, plugin, declaration, false);
        break;
    case NSpecialParameterKind::SignalGeneratorWithHarmonics:
        AddSignalGeneratorWrappers(wrappers, plugin, declaration, true);
        break;
    case NSpecialParameterKind::ADSR:
        wrappers.push_back(std::make_unique<ParameterADSR>(
            declaration.name, plugin, *static_cast<NADSR*>(declaration.object), declaration.editorReference));
        break;
    case NSpecialParameterKind::Envelope:
        wrappers.push_back(std::make_unique<ParameterEnvelope>(
            declaration.name, plugin, static_cast<NEnvelope*>(declaration.object),
            declaration.editorReference, declaration.graphEditorReference));
        break;
    case NSpecialParameterKind::EnvelopeGraph:
        // The object must be the address of the `NEnvelopeGraphLink` itself: this cast does not
        // search for the interface inside a larger graph object.
        wrappers.push_back(std::make_unique<ParameterEnvelopeGraph>(
            declaration.name, plugin, *static_cast<NEnvelopeGraphLink*>(declaration.object),
            declaration.editorReference));
        break;
    default:
        break;
    }
    return wrappers;
}
