/*
 * Lets tests read packs built in memory: one probe fills base tables from its loaded resources,
 * the other passes a pack's bytes on with its definition.
 */
#include "StyleProbes.h"

#include "StylePack.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"

void BaseStyleProbe::Read() {
    auto tables = std::make_unique<Tables>();
    ReadBaseDefinition(GetResources().GetIndex(), *tables);
    TakeTables(*tables);
}

void TexturedStyleProbe::Take(const StylePack& pack, const NXMLItem* settings, const NString& name) {
    const std::string bytes = pack.Bytes();
    NMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so loading must start from a rewind.
    stream.Seek(0, NSeekOrigin::Start);
    auto resources = std::make_unique<NResourcePack>();
    resources->LoadFromStream(stream);
    TakePackWithDefinition(std::move(resources), settings, name);
}
