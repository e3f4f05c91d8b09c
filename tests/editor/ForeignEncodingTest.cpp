// Open on a project one of whose text files is saved in another encoding: that file
// is refused whole, with a message naming it and saying what it looks like.
#include <gtest/gtest.h>

#include <string>

#include "data/Tables.h"
#include "model/cPages.h"
#include "model/Document.h"
#include "NameClashCases.h"
#include "PlantProjectSupport.h"
#include "support/ForeignEncodings.h"

TEST(ForeignEncoding, OpenRefusesTheFileWholeAndSaysWhatItLooksLike) {
    for (const char* file : {"plant.mvl", "plant.lst", "plant.bib", "SNVT.lst", "Init.ini"}) {
        for (const foreign::Encoding& e : foreign::Encodings()) {
            SCOPED_TRACE(std::string(file) + " " + e.name);
            const std::string dir = plant::CopyProject();
            if (std::string(file) == "Init.ini") clash::WriteInit(dir, {});
            WriteFileBytes(dir + file, e.encode(ReadFileBytes(dir + file)));
            gProjectFile = "before.mvl";
            TestUi().messages.clear();
            OpenProjectFile(dir + "plant.mvl");
            int naming = 0;
            for (const RecordedMessage& m : TestUi().messages) {
                EXPECT_EQ(m.text.find('\0'), std::string::npos);
                if (m.text.find(dir + file) != std::string::npos &&
                    m.text.find(std::string("the file ") + e.looks) != std::string::npos)
                    ++naming;
            }
            EXPECT_EQ(naming, 1) << (TestUi().messages.empty() ? "" : TestUi().messages[0].text);
            // Nothing is taken from it: a project or list that cannot be read
            // leaves the project open before as it was.
            if (std::string(file) == "plant.mvl" || std::string(file) == "plant.lst") {
                EXPECT_EQ(gProjectFile, "before.mvl");
            }
            for (const tVariable& v : gVar) EXPECT_EQ(v.Name.find('\0'), std::string::npos);
            for (const tNV& n : gNV) EXPECT_EQ(n.Name.find('\0'), std::string::npos);
            for (const tSNVT& t : gSNVT) EXPECT_EQ(t.Name.find('\0'), std::string::npos);
        }
    }
}
