/*
 * Writes the last two parts of the table image: the enumeration type table and the configuration
 * record that tells where each section lies. Both shift image positions by the same relocation,
 * chosen so that the finished image ends at InitImageEnd. WriteVarTypeTabBin must run first, since
 * it leaves its counts and its size in gProject, where WriteConfigTable picks them up. The latter
 * also turns the sizes left by the other table writers into addresses.
 */
#include "generator/TypeConfigTables.h"

#include "generator/GenerationRun.h"
#include "generator/InitImage.h"
#include "data/Tables.h"

void WriteVarTypeTabBin(std::string& bin, std::string& txt, int32_t position, int32_t& size) {
    size = 0;
    int32_t enums = 0;
    // Counted ahead of the records because the relocation below depends on the table's final size.
    for (int s = 0; s < MaxEnums; ++s)
        if (!gEnum[s].Name.empty()) ++enums;
    gProject.ENUM_Anz = static_cast<int16_t>(enums);
    gProject.Variablen_Anz = gVarInitCount;
    gProject.Sonderzeichen_Anz = gCharCount;

    // The relocation "init.bin" has once this table and CONFIG_TABLE follow.
    const int32_t base = InitImageEnd + 1 - (position + 4 * enums + ConfigTableSize);
    gRun.VarTypeTab.clear();
    for (int s = 0; s < MaxEnums; ++s) {
        const tEnum& e = gEnum[s];
        if (e.Name.empty()) continue;
        tVarType rec;
        // The index of the last entry, not the count: 5 entries give 4.
        rec.LastEntry = e.MaxEntries - 1;
        rec.EntryWidth = e.MaxLen;
        const int32_t t = base + e.TextOffset;
        // Splits the address into a 4096-byte page and the rest: 0x81234 gives page 129 and
        // address 564. The binary record below joins them again and stores the distance from
        // 0x80000, here 0x1234.
        rec.TextPage = t / 4096;
        rec.TextAddr = t % 4096;
        gRun.VarTypeTab.push_back(rec);
    }
    std::string records;
    for (const tVarType& rec : gRun.VarTypeTab) {
        PutByte(records, rec.LastEntry);
        PutByte(records, rec.EntryWidth);
        PutWord(records, rec.TextPage * 4096 + rec.TextAddr - 0x80000);
    }
    bin += records;
    size = static_cast<int32_t>(records.size());
    // Holds the size only until WriteConfigTable computes the address.
    gProject.VarTypeLoc = SizeLocation(size);

    // The listing gets one placeholder element, as standard C has no arrays of length zero. The
    // binary gets no record and size stays 0.
    if (enums == 0) {
        txt += "const struct tVar_Type_Tabelle VarType_Tabelle[1] = {\r\n{ 1 , 1 , Flash_Init_Offset }\r\n};\r\n";
        return;
    }
    txt += "const struct tVar_Type_Tabelle VarType_Tabelle[" + std::to_string(enums) + "] = {\r\n";
    std::string lines;
    for (const tVarType& rec : gRun.VarTypeTab) {
        // Left out of the listing only; the binary has a record for each named enumeration.
        if (rec.LastEntry == 0) continue;
        if (!lines.empty()) lines += ",\r\n";
        lines += "{ " + std::to_string(rec.LastEntry) + " , " + std::to_string(rec.EntryWidth) + " , (" +
                 std::to_string(rec.TextPage) + ", " + std::to_string(rec.TextAddr) + " ) }";
    }
    if (!lines.empty()) txt += lines + "\r\n";
    txt += "};\r\n";
}

namespace {

void PutLocation(std::string& bin, const tLocation& loc) {
    PutByte(bin, loc.Page);
    PutWord(bin, loc.Offset);
}

std::string LocationText(const tLocation& loc) {
    return std::to_string(loc.Page) + "," + std::to_string(loc.Offset) + ",";
}

}  // namespace

void WriteConfigTable(std::string& bin, std::string& txt, int32_t length) {
    // Working on a copy leaves gProject unchanged if a step throws.
    tProject p = gProject;   // committed once the record is complete
    // length does not include this record, so its size is added to make the whole image end at
    // InitImageEnd.
    const int32_t relocation = InitImageEnd + 1 - (length + ConfigTableSize);
    const auto relocate = [&](tLocation& loc) { loc = DeviceLocation(LocationAddress(loc) + relocation); };

    // These locations must be relative to the start of the image on entry. The commit at the end
    // stores device addresses, so they have to be set anew before another run, or they would be
    // shifted twice.
    relocate(p.VarInit);
    relocate(p.BufInit);
    relocate(p.TextInit);
    relocate(p.CharInit);
    relocate(p.EventBuf);
    const int32_t stamp = LocationAddress(p.BootInit) + relocation;
    // A scheduler section that starts where the boot section starts is empty, and {0, 0} marks
    // that in the record.
    if (LocationAddress(p.SchedulerInit) + relocation == stamp)
        p.SchedulerInit = tLocation{0, 0};   // no scheduler section
    else
        relocate(p.SchedulerInit);
    p.BootInit = DeviceLocation(stamp);

    // The tables lie back to back and end where CONFIG_TABLE begins.
    const int32_t constSize = LocationAddress(p.ConstTabLoc);
    const int32_t nvSize = LocationAddress(p.TableNVLoc);
    const int32_t logSize = LocationAddress(p.LogTabLoc);
    const int32_t cmpSize = LocationAddress(p.CmpTabLoc);
    const int32_t typeSize = LocationAddress(p.VarTypeLoc);
    // Counts back from the end of the tables. With sizes 40, 20, 12, 8 and 8 and a length of 1088,
    // the constants start at relocation + 1000, followed by + 1040, + 1060, + 1072 and + 1080, and
    // the last table ends at + 1088.
    int32_t next = relocation + length - (constSize + nvSize + logSize + cmpSize + typeSize);
    p.ConstTabLoc = DeviceLocation(next);
    next += constSize;
    p.TableNVLoc = DeviceLocation(next);
    next += nvSize;
    p.LogTabLoc = DeviceLocation(next);
    next += logSize;
    p.CmpTabLoc = DeviceLocation(next);
    next += cmpSize;
    p.VarTypeLoc = DeviceLocation(next);

    // The order of the fields is the layout of the record, and its length must be ConfigTableSize,
    // which the relocation has already reserved.
    std::string rec;
    PutWord(rec, p.Variablen_Anz);
    PutByte(rec, p.ENUM_Anz);
    PutByte(rec, p.Sonderzeichen_Anz);
    for (const tLocation* loc : {&p.VarInit, &p.BufInit, &p.TextInit, &p.CharInit, &p.SchedulerInit, &p.Holidays,
                                 &p.BootInit, &p.TableNVLoc, &p.VarTypeLoc, &p.EventBuf})
        PutLocation(rec, *loc);
    PutWord(rec, p.NVTabInCount);
    PutWord(rec, p.NVTabVarCount);
    for (const tLocation* loc : {&p.ConstTabLoc, &p.LogTabLoc, &p.CmpTabLoc}) PutLocation(rec, *loc);
    bin += rec;

    std::string line = std::to_string(p.Variablen_Anz) + "," + std::to_string(p.ENUM_Anz) + "," +
                       std::to_string(p.Sonderzeichen_Anz) + ",";
    // Keeps the field order of the binary record, so a field added or moved above must be changed
    // here as well.
    for (const tLocation* loc : {&p.VarInit, &p.BufInit, &p.TextInit, &p.CharInit, &p.SchedulerInit, &p.Holidays,
                                 &p.BootInit, &p.TableNVLoc, &p.VarTypeLoc, &p.EventBuf})
        line += LocationText(*loc);
    line += std::to_string(p.NVTabInCount) + "," + std::to_string(p.NVTabVarCount) + ",";
    for (const tLocation* loc : {&p.ConstTabLoc, &p.LogTabLoc, &p.CmpTabLoc}) line += LocationText(*loc);
    txt += line + "\r\n";
    gProject = p;
}
