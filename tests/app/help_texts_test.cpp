/*
 * Holds the help texts to the behaviour they describe, in French (language 0) and English
 * (language 1). The general help is searched for its section titles, shortcut keys and menu items.
 * The keyboard pages are parsed back into cells and compared with DefaultKeyMap and
 * key_stroke_for_character, so a change to a key without a matching change to its page fails here.
 * lines_of does the splitting for these checks, and shown_code gives the cell expected for a code
 * of the map.
 */
#include "app/help_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/extra_settings.h"
#include "devices/character_keys.h"
#include "devices/key_table.h"

namespace {

// The entry made from a line that starts with a backslash: the four-space indent of every entry,
// then 120 dashes.
const std::string kRule = "    " + std::string(120, '-');

// getline drops the newline and adds no empty line after a final one, so "a\n\nb\n" gives "a", ""
// and "b", and an empty text gives an empty vector.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(HelpListTest, EachLineBecomesAnIndentedEntry) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    };
    // A backslash makes a rule only as the first character, and the rest of that line is then
    // dropped; in " x \" it stays plain text. An empty line still yields an entry of four spaces,
    // while an empty text yields none.
    const Case cases[] = {
        {"\n", {"    "}},
        {"abc\n", {"    abc"}},
        {"\\\n", {kRule}},
        {"\\ rule with words\n", {kRule}},
        {"a\n\nb\n", {"    a", "    ", "    b"}},
        {"last line without end", {"    last line without end"}},
        {" x \\\n", {"     x \\"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(help_list_entries(c.text), c.entries) << c.text;
}

// The 981 characters beyond the limit are dropped, not carried into an entry of their own, so
// "next" is the second entry. The indent is not counted in the 1019: the cut entry is 1023 long.
TEST(HelpListTest, ALongLineIsCutAfter1019Characters) {
    std::string line(2000, 'x');
    auto entries = help_list_entries(line + "\nnext\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "    " + std::string(1019, 'x'));
    EXPECT_EQ(entries[1], "    next");
}

TEST(GeneralHelpTest, BothLanguagesHaveTheSectionsInOrder) {
    const std::vector<std::vector<std::string>> titles = {
        {"Avertissement", "Raccourcis clavier", "Le menu Fichier", "Le menu Options",
         "Le menu Outils", "Le menu Aide"},
        {"Warning", "Keyboard shortcuts", "File menu", "Option menu", "Tools menu", "Help menu"},
    };
    for (int language : {0, 1}) {
        std::string_view text = general_help_text(language);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '\n') << "the first line is empty";
        EXPECT_EQ(text.back(), '\n');
        std::vector<std::string> lines = lines_of(text);
        // Kept from one title to the next, so the search only moves forward: a title standing
        // before its predecessor is not found and at runs to the end.
        std::size_t at = 0;
        for (const std::string& title : titles[static_cast<std::size_t>(language)]) {
            while (at < lines.size() && lines[at] != title) ++at;
            // Fails both for a title not found and for a title on the last line, where lines[at +
            // 1] would be out of range.
            ASSERT_LT(at + 1, lines.size()) << title;
            EXPECT_EQ(lines[at - 1], "") << "an empty line before " << title;
            EXPECT_EQ(lines[at + 1], "\\") << "a rule under " << title;
        }
    }
    // A language number without a text of its own, here 5, gets the French one.
    EXPECT_EQ(general_help_text(5), general_help_text(0));
}

TEST(GeneralHelpTest, NamesEveryShortcutKey) {
    const std::vector<std::vector<std::string>> keys = {
        {"Pause", "Arrêt Défil", "F12", "F2", "F3", "F4", "F9", "F11", "Maj+Inser", "Ctrl+Inser",
         "Page précédente", "Page suivante"},
        {"Pause", "Scroll Lock", "F12", "F2", "F3", "F4", "F9", "F11", "Shift+Insert",
         "Ctrl+Insert", "Page Up", "Page Down"},
    };
    for (int language : {0, 1}) {
        std::string text(general_help_text(language));
        for (const std::string& key : keys[static_cast<std::size_t>(language)]) {
            // The newline pins the key to the start of a line and the colon ends it, so F2 is not
            // found inside F12. French puts a space before the colon.
            std::string entry = "\n" + key + (language == 0 ? " :" : ":");
            EXPECT_NE(text.find(entry), std::string::npos) << key;
        }
        EXPECT_NE(text.find("zelmorand01.bmp"), std::string::npos);
        EXPECT_NE(text.find("zelmorand01.zst"), std::string::npos);
    }
}

TEST(GeneralHelpTest, NamesTheDebuggerWindowsKeys) {
    const std::vector<std::vector<std::string>> keys = {
        {"F5 :", "Maj+F5 :", "F11 :", "F10 :", "Maj+F11 :", "Ctrl+F10 :", "F9 :", "Ctrl+C :",
         "Echap :"},
        {"F5:", "Shift+F5:", "F11:", "F10:", "Shift+F11:", "Ctrl+F10:", "F9:", "Ctrl+C:",
         "Escape:"},
    };
    for (int language : {0, 1}) {
        std::string text(general_help_text(language));
        for (const std::string& key : keys[static_cast<std::size_t>(language)]) {
            // The six-space indent tells these entries from the shortcuts at the start of a line;
            // F9 and F11 appear in both lists with different surroundings.
            EXPECT_NE(text.find("\n      " + key + " "), std::string::npos) << key;
        }
        EXPECT_NE(text.find("zelmorand.cfg"), std::string::npos);
    }
}

// What the keyboard table shows for a machine code in one of its columns.
std::string shown_code(int code) {
    if (code == 0) return "--";
    // Space needs a word: the rows are split at white space, and a blank cell would vanish and
    // shift the columns after it.
    if (code == 0x20) return "esp";
    if (code > 0x20 && code < 0x60) return std::string(1, static_cast<char>(code));
    // Codes 0xC1 to 0xDA stand for small letters: 0xC5 - 0xC1 is 4, which gives "e".
    if (code >= 0xC1 && code <= 0xDA) return std::string(1, static_cast<char>(code - 0xC1 + 'a'));
    // Control codes are shown with a caret: 0x03 becomes "^C".
    if (code >= 0x01 && code <= 0x1A) return {'^', static_cast<char>(code - 1 + 'A')};
    return "~";
}

TEST(KeyboardHelpTest, IsFramedAndTitled) {
    std::vector<std::string> lines = lines_of(keyboard_help_text());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(43, '='));
    EXPECT_NE(lines[1].find("Action des touches du clavier PC AZERTY"), std::string::npos);
    EXPECT_EQ(lines[2], std::string(43, '='));
    EXPECT_EQ(keyboard_help_text().back(), '\n');
}

// Reads the page into two maps, one for rows of five codes and one for single-code keys, then
// walks DefaultKeyMap and looks each record up. A key added to the map needs a line in the page
// and a name in caps or specials.
TEST(KeyboardHelpTest, EveryKeyOfTheMapShowsWhatItTypes) {
    // The key caps of a French keyboard, as the table names them.
    std::map<int, std::string> caps = {
        {0x30, "[à0]"},     {0x31, "[&1]"}, {0x32, "[é2]"}, {0x33, "[\"3]"}, {0x34, "['4]"},
        {0x35, "[(5]"},     {0x36, "[-6]"}, {0x37, "[è7]"}, {0x38, "[_8]"},  {0x39, "[ç9]"},
        {0x20, "[Espace]"}, {0xBB, "[=+]"}, {0xBC, "[,?]"}, {0xBE, "[;.]"},  {0xBF, "[:/]"},
        {0xDC, "[*µ]"},     {0xE2, "[<>]"},
    };
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        caps[letter] = std::string("[") + char(letter) + "]";
    // Keys that give one code whatever the modifiers, listed with their code.
    std::map<int, std::string> specials = {{0x25, "Flèche gauche"}, {0x26, "Flèche haut"},
                                           {0x27, "Flèche droite"}, {0x28, "Flèche bas"},
                                           {0x1B, "Echap"},         {0x08, "Retour arrière"},
                                           {0x0D, "Entrée"}};

    std::map<std::string, std::vector<std::string>> rows;
    std::map<std::string, std::string> special_rows;
    for (const std::string& line : lines_of(keyboard_help_text())) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        // A row starts with its cap in the first column. No cap contains a blank, so words[0] is
        // the whole cap and the codes follow it.
        if (!words.empty() && line.front() == '[') rows[words[0]] = words;
        for (const auto& [key, name] : specials) {
            // The blanks around the name keep it from matching inside a longer word; the code is
            // the last word of the line.
            if (line.find("  " + name + " ") != std::string::npos)
                special_rows[name] = words.back();
        }
    }

    int described = 0;
    for (const KeyMapRecord& record : DefaultKeyMap) {
        if (auto special = specials.find(record.key); special != specials.end()) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", record.codes[0]);
            // A name without a line gets an empty string from operator[], which then differs from
            // the two hex digits.
            EXPECT_EQ(special_rows[special->second], hex) << special->second;
            ++described;
            continue;
        }
        ASSERT_TRUE(caps.count(record.key)) << "key 0x" << std::hex << record.key;
        const std::string& cap = caps[record.key];
        ASSERT_TRUE(rows.count(cap)) << cap << " has no line";
        const std::vector<std::string>& row = rows[cap];
        // The cap and five codes; the loop below reads up to row[5].
        ASSERT_EQ(row.size(), 6u) << cap;
        for (std::size_t column = 0; column < 5; ++column) {
            EXPECT_EQ(row[column + 1], shown_code(record.codes[column]))
                << cap << " column " << column;
        }
        ++described;
    }
    EXPECT_EQ(described, kDefaultKeyMapSize);
}

}  // namespace

namespace {

// Builds the expected line of signs from key_stroke_for_character itself, then looks for exactly
// that line in the page of each language.
TEST(CharacterKeyboardHelpTest, ListsExactlyTheSignsAKeyCanType) {
    std::string typeable;
    for (char32_t c = U'!'; c <= U'~'; ++c) {
        bool alphanumeric =
            (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        KeyStroke stroke;
        if (alphanumeric || !key_stroke_for_character(c, stroke)) continue;
        // The first sign brings the indent of four spaces, each later one a single space.
        typeable += (typeable.empty() ? "    " : " ") + std::string(1, static_cast<char>(c));
    }
    for (int language : {0, 1}) {
        std::vector<std::string> lines = lines_of(character_keyboard_help_text(language));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], std::string(43, '='));
        EXPECT_EQ(lines[2], std::string(43, '='));
        int found = 0;
        // Whole lines are compared, so one sign too many or too few in the page leaves found at 0.
        for (const std::string& line : lines) found += line == typeable;
        EXPECT_EQ(found, 1) << typeable;
        // The signs it says type nothing do type nothing.
        std::string text(character_keyboard_help_text(language));
        // The pound sign lies outside the ASCII range walked above, so it is tested only here.
        for (char32_t c : {U'{', U'}', U'|', U'`', U'~', U'£'}) {
            KeyStroke stroke;
            EXPECT_FALSE(key_stroke_for_character(c, stroke));
        }
        EXPECT_NE(text.find("{ } | ` ~ £"), std::string::npos);
    }
    // The page by position is the same French table for language 1, while the page by character
    // follows the language.
    EXPECT_EQ(keyboard_help_text(KeyboardMode::by_position, 1), keyboard_help_text());
    EXPECT_EQ(keyboard_help_text(KeyboardMode::by_character, 1), character_keyboard_help_text(1));
    EXPECT_EQ(keyboard_help_text(KeyboardMode::by_character, 0), character_keyboard_help_text(0));
}

TEST(GeneralHelpTest, NamesTheNewMenuItemsAndTheSecondSettingsFile) {
    // The last English item includes a line break and its indent because the phrase wraps there;
    // rewrapping that paragraph means changing this string too.
    const std::vector<std::vector<std::string>> items = {
        {"Coller le presse-papier :", "Copier le texte de l'écran :", "Vitesse maximale :",
         "zelmorand.cfg", "zelmorand --help", "par caractère"},
        {"Paste clipboard:", "Copy screen text:", "Warp speed:", "zelmorand.cfg",
         "zelmorand --help", "by\n      character"},
    };
    for (int language : {0, 1}) {
        std::string text(general_help_text(language));
        for (const std::string& item : items[static_cast<std::size_t>(language)]) {
            EXPECT_NE(text.find(item), std::string::npos) << item;
        }
    }
}

}  // namespace
