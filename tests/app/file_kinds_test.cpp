/*
 * Pins down the table of file choosers and the parsing of its filter texts. file_kind looks a
 * number up and gives nullptr where there is no chooser; the entry it finds is compared field by
 * field. filter_descriptions cuts a filter text into the descriptions it offers, and
 * filter_extension reads from one description the extension to add to a name.
 */
#include "app/file_kinds.h"
#include "core/working_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKindsTest, EachKindHasItsFiltersExtensionAndStart) {
    struct Case {
        int kind;
        std::vector<std::string> filters;
        const char* extension;
        StartName name;
        StartFolder folder;
        // No row sets both: a new name is confirmed for kinds 1, 6 and 7, none of which is for
        // saving.
        bool confirm_new, saving;
    };
    // Pairs with the same filters differ in direction: 10 saves a state under a fixed name while
    // 11 opens one and starts with an empty name, and 23 saves the binary files that 7 opens.
    const Case cases[] = {
        {1,
         {"K7 Files (*.k7)", "All Files (*.*)"},
         "k7",
         StartName::from_caller,
         StartFolder::tape_folder,
         true,
         false},
        {4,
         {"Bitmap Files (*.bmp)", "PNG Files (*.png)"},
         "bmp",
         StartName::fixed,
         StartFolder::working_folder,
         false,
         true},
        {6,
         {"Listings (*.txt)", "All Files (*.*)"},
         "txt",
         StartName::from_caller,
         StartFolder::platform,
         true,
         false},
        {7,
         {"Binary files (*.bin)", "All Files (*.*)"},
         "bin",
         StartName::empty,
         StartFolder::platform,
         true,
         false},
        {8,
         {"Text Files (*.txt)", "All Files (*.*)"},
         "txt",
         StartName::fixed,
         StartFolder::working_folder,
         false,
         true},
        {10,
         {"ZELMORAND states (*.zst)", "All Files (*.*)"},
         "zst",
         StartName::fixed,
         StartFolder::working_folder,
         false,
         true},
        {11,
         {"ZELMORAND states (*.zst)", "All Files (*.*)"},
         "zst",
         StartName::empty,
         StartFolder::working_folder,
         false,
         false},
        // The debugger's symbol maps (read), traces and memory ranges (written).
        {21,
         {"Symbol maps (*.map)", "All Files (*.*)"},
         "map",
         StartName::empty,
         StartFolder::platform,
         false,
         false},
        {22,
         {"Traces (*.txt)", "All Files (*.*)"},
         "txt",
         StartName::empty,
         StartFolder::working_folder,
         false,
         true},
        {23,
         {"Binary files (*.bin)", "All Files (*.*)"},
         "bin",
         StartName::empty,
         StartFolder::platform,
         false,
         true},
    };
    for (const Case& c : cases) {
        const FileKind* kind = file_kind(c.kind);
        // An assertion, because the lines below read through the pointer.
        ASSERT_NE(kind, nullptr) << c.kind;
        EXPECT_EQ(filter_descriptions(kind->filter), c.filters) << c.kind;
        EXPECT_EQ(kind->default_extension, c.extension);
        EXPECT_EQ(kind->start_name, c.name);
        EXPECT_EQ(kind->start_folder, c.folder);
        EXPECT_EQ(kind->confirm_new_name, c.confirm_new);
        EXPECT_EQ(kind->for_saving, c.saving);
    }
    EXPECT_EQ(file_kind(4)->fixed_name, "quintel.bmp");
    EXPECT_EQ(file_kind(8)->fixed_name, "transcript.txt");
    EXPECT_EQ(file_kind(10)->fixed_name, "zelmorand.zst");
    // A transcript replaces a file only once the user has said yes; a screenshot does not ask.
    EXPECT_TRUE(file_kind(8)->confirm_replace);
    EXPECT_FALSE(file_kind(4)->confirm_replace);
}

TEST(FileKindsTest, AFilterNamesTheExtensionItAdds) {
    // An extension comes only from a single closed pattern that names one. The wildcard *.*, two
    // patterns together, a missing bracket and a text without a pattern all give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"PNG Files (*.png)", "png"}, {"Bitmap Files (*.bmp)", "bmp"}, {"K7 Files (*.k7)", "k7"},
        {"All Files (*.*)", ""},      {"Pictures (*.png *.bmp)", ""},  {"Broken (*.png", ""},
        {"No pattern", ""},
    };
    for (const auto& [description, extension] : cases) {
        EXPECT_EQ(filter_extension(description), extension) << description;
    }
}

TEST(FileKindsTest, OtherKindsHaveNoChooser) {
    // 2, 3, 5 and 9 are the gaps between the kinds tested above; a number that gains a chooser has
    // to leave this list.
    for (int kind : {-1, 0, 2, 3, 5, 9, 9001}) EXPECT_EQ(file_kind(kind), nullptr) << kind;
}

TEST(FileKindsTest, FilterTextsSplitIntoDescriptions) {
    struct Case {
        const char* text;
        std::vector<std::string> descriptions;
    };
    // A filter text alternates descriptions and patterns, separated by '|', and only the
    // descriptions are kept: A (*.a)|*.a|B (*.b)|*.b| gives two entries. The closing '|' may be
    // missing, and an empty text gives no entry at all.
    const Case cases[] = {
        {"", {}},
        {"A (*.a)|*.a|", {"A (*.a)"}},
        {"A (*.a)|*.a|B (*.b)|*.b|", {"A (*.a)", "B (*.b)"}},
        {"A (*.a)|*.a", {"A (*.a)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(filter_descriptions(c.text), c.descriptions) << c.text;
}

}  // namespace
