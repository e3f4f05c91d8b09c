/*
 * Checks the source and destination text of each named slot in gVar and collects those that do not
 * fit, with the reason. One variable can give two findings, the source before the destination.
 */
#include "store/BindingFaults.h"

#include "data/SourceRule.h"
#include "data/Tables.h"

std::vector<UnfitName> FindUnfitBindings(const SourcePlace& where) {
    std::vector<UnfitName> found;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (v.Name.empty() || (v.SNVTVariable.empty() && v.Backup.empty())) continue;
        const auto note = [&](const std::string& text, NameFault fault, std::string why) {
            // An empty reason means the text fits, so nothing is recorded.
            if (why.empty()) return;
            UnfitName u{text, {GeneratedFileKind::OlderNeuronC}, {NameSource::Kind::Variable, i, v.Name, ""}, fault,
                        std::move(why)};
            // The place is looked up for findings only, once the rest of `source` is filled in for
            // the callback to use.
            if (where) u.source.where = where(u.source);
            found.push_back(std::move(u));
        };
        note(v.SNVTVariable, NameFault::Source, SourceUnfitness(v.Typ, v.Array, v.Name, v.SNVTVariable));
        note(v.Backup, NameFault::Destination, DestinationUnfitness(v.Typ, v.Array, v.Name, v.Backup));
    }
    return found;
}
