/*
 * Builds a scene for paging through the game's pictures and sounds. BuildGallery lays out the
 * title bar and an empty content area, has ReadPages turn the picture index into a list of pages,
 * and hands both to a GalleryView. The view keeps one page's nodes at a time: ShowPage destroys
 * the old ones and builds the new by the page's kind. What is playing is kept in the view and not
 * in the page, so music carries on while pages turn.
 */
#include "scenes/gallery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets.h"

namespace {

using eng::Align;
using eng::Color;
using eng::Node;
using eng::Vec2;

const Color kBackground = Color::Hex(0x0d1424ff);
const Color kBar = Color::Hex(0x17223aff);
const Color kCell = Color::Hex(0x1c2a47ff);
const Color kLabel = Color::Hex(0xc9d3e6ff);
// This colour and kGold are also written out as text in the colour tags of the labels below, so a
// change here must be made there too.
const Color kDim = Color::Hex(0x8592adff);
const Color kGold = Color::Hex(0xe8b84aff);
constexpr float kBarHeight = 76;

// One screen of the gallery. For the picture kinds items has to fit in cols x rows, as cells are
// placed by index and one too many would land below the area. The Sounds and Empty pages use
// neither items nor the grid.
struct Page {
    enum class Kind { Deck, Grid, Sliced, Sounds, Empty };
    Kind kind = Kind::Grid;
    std::string title;
    std::vector<std::string> items;  // picture paths (a deck: its sheet)
    int cols = 1;
    int rows = 1;
};

// Folders in the order the gallery shows them, with their grid and caption.
struct FolderLayout {
    const char* folder;
    const char* title;
    int cols;
    int rows;
};
// ReadPages compares the folder names "Deck" and "UI" again to treat them apart, so renaming one
// here means renaming it there.
constexpr FolderLayout kFolders[] = {
    {"Deck", "Deck", 13, 4},
    {"Back", "Card backs", 3, 2},
    {"Table", "Tables", 3, 2},
    {"BG", "Backgrounds", 3, 2},
    {"TableSets", "Table sets", 5, 5},
    {"Avatars", "Avatars", 8, 3},
    {"Chips", "Chips", 4, 2},
    {"UI", "Interface pieces", 9, 6},
    {"Achievements", "Achievements", 10, 4},
    {"AchievementsEmpty", "Achievements, not yet won", 10, 4},
    {"Flags", "Flags", 4, 2},
};

// index.txt: "Folder/Name width height" a line; slices.txt names the pieces
// that stretch.
std::vector<Page> ReadPages(const std::string& assetDir) {
    // Pages are made in two passes: the paths are first gathered by folder, then the folders of
    // kFolders are turned into pages and erased, which leaves the ones without a layout for the
    // end.
    std::map<std::string, std::vector<std::string>> byFolder;
    std::vector<std::string> unknown;
    std::ifstream index(assetDir + "/pictures/index.txt");
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream in(line);
        std::string path;
        // Blank lines are skipped, as are paths without a folder below. The width and height after
        // the path are not read.
        if (!(in >> path)) continue;
        const auto slash = path.find('/');
        if (slash == std::string::npos) continue;
        const std::string folder = path.substr(0, slash);
        // The subscript creates an empty list the first time a folder turns up, so it is noted
        // once, in file order. This must come before the push_back. Folders with a layout are
        // noted too and are sorted out at the end.
        if (byFolder[folder].empty()) unknown.push_back(folder);
        byFolder[folder].push_back(path);
    }
    std::vector<Page> pages;
    auto addGrid = [&](const std::string& title, const std::vector<std::string>& items, int cols,
                       int rows) {
        const std::size_t per = static_cast<std::size_t>(cols * rows);
        // Rounds up, so a part-filled last page counts: 30 pictures on an 8 x 3 grid give (30 +
        // 23) / 24 = 2 pages, the second holding items 24 to 29.
        const std::size_t count = (items.size() + per - 1) / per;
        for (std::size_t p = 0; p < count; ++p) {
            Page page;
            page.title =
                title +
                (count > 1 ? " (" + std::to_string(p + 1) + "/" + std::to_string(count) + ")" : "");
            page.items.assign(
                items.begin() + static_cast<std::ptrdiff_t>(p * per),
                items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), (p + 1) * per)));
            page.cols = cols;
            page.rows = rows;
            pages.push_back(std::move(page));
        }
    };
    for (const FolderLayout& f : kFolders) {
        auto it = byFolder.find(f.folder);
        if (it == byFolder.end()) continue;
        if (std::string(f.folder) == "Deck") {
            // Each sheet gets a page to itself, since one sheet fills the whole grid with its
            // faces.
            for (const std::string& sheet : it->second) {
                Page page;
                page.kind = Page::Kind::Deck;
                page.title =
                    f.title + std::string(" ") + sheet.substr(sheet.find('/') + 1) + ", 52 faces";
                page.items = {sheet};
                page.cols = f.cols;
                page.rows = f.rows;
                pages.push_back(std::move(page));
            }
        } else {
            addGrid(f.title, it->second, f.cols, f.rows);
        }
        // The stretched pieces follow straight after the plain ones, and only when the index has a
        // UI folder.
        if (std::string(f.folder) == "UI") {
            std::ifstream slices(assetDir + "/pictures/slices.txt");
            Page page;
            page.kind = Page::Kind::Sliced;
            page.title = "Interface pieces, stretched";
            while (std::getline(slices, line)) {
                std::istringstream in(line);
                std::string path;
                if (in >> path) page.items.push_back(path);
            }
            page.cols = 3;
            // All pieces go on one page, whose rows grow to fit: 7 pieces give (7 + 2) / 3 = 3
            // rows.
            page.rows = static_cast<int>((page.items.size() + 2) / 3);
            if (!page.items.empty()) pages.push_back(std::move(page));
        }
        // Erasing marks the folder as shown, so the loop over the remaining folders passes it by.
        byFolder.erase(it);
    }
    for (const std::string& folder : unknown) {
        // The count is asked first because the subscript would bring an erased folder back as an
        // empty list.
        if (byFolder.count(folder) != 0) addGrid(folder, byFolder[folder], 8, 4);
    }
    if (pages.empty()) {
        Page page;
        page.kind = Page::Kind::Empty;
        page.title = "No pictures";
        pages.push_back(page);
    }
    // Added whatever was found, so the list is never empty; Next and Previous divide by its size.
    Page sounds;
    sounds.kind = Page::Kind::Sounds;
    sounds.title = "Sounds and music";
    pages.push_back(sounds);
    return pages;
}

eng::Text* AddLabel(Node& n, const std::string& text, int size, Color color,
                    Align align = Align::Center) {
    auto* t = n.AddComponent<eng::Text>(text, size);
    t->color = color;
    t->alignment = align;
    return t;
}

Node* AddPanel(Node& parent, const std::string& name, Color color) {
    Node* n = parent.CreateChild(name);
    n->AddComponent<eng::Image>()->color = color;
    return n;
}

// A cell of a grid filling the parent: column c, row r of cols x rows, inset by pad.
Node* AddCell(Node& parent, const std::string& name, int c, int r, int cols, int rows, float pad) {
    // Anchors are shares of the parent, with row 0 at the top: column 1, row 0 of 4 x 2 spans 0.25
    // to 0.5 across and 0 to 0.5 down. The cell follows the parent when that changes size.
    Node* n = parent.CreateChild(name);
    const float fc = static_cast<float>(cols), fr = static_cast<float>(rows);
    n->SetAnchors({static_cast<float>(c) / fc, static_cast<float>(r) / fr},
                  {static_cast<float>(c + 1) / fc, static_cast<float>(r + 1) / fr});
    // With the anchors apart, sizeDelta is added to the anchored size: a pad of 4 makes the cell 8
    // smaller each way.
    n->sizeDelta = {-2 * pad, -2 * pad};
    n->anchoredPosition = {};
    return n;
}

Node* AddButton(Node& parent, const std::string& name, const std::string& caption,
                const char* sprite) {
    Node* n = parent.CreateChild(name);
    auto* img = n->AddComponent<eng::Image>();
    img->sprite = eng::Resources::Load(sprite);
    img->type = eng::Image::Type::Sliced;
    // Without its picture the button is still visible, as a plain blue box.
    if (!img->sprite) img->color = Color::Hex(0x2f5fa8ff);
    n->AddComponent<eng::Button>();
    Node* label = n->CreateChild("Label");
    label->Stretch(8, 4, 8, 6);
    auto* t = AddLabel(*label, caption, 22, Color::White());
    t->bold = true;
    t->minFontSize = 12;
    t->outline = Color::Hex(0x00000060);
    return n;
}

// Shows one page at a time and plays the sounds. BuildGallery must fill the public fields before
// Start runs, because ShowPage reads pages, content and pageLabel at once.
class GalleryView : public eng::Component {
public:
    std::vector<Page> pages;
    Node* content = nullptr;
    eng::Text* pageLabel = nullptr;
    // Belongs to the page on show and is null on every page but the sounds one.
    eng::Text* status = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* sounds = nullptr;

    void Start() override { ShowPage(0); }

    void Update() override {
        // Tested before the keys, so a page turned by a key below is collected in the next Update,
        // once its predecessor's nodes are gone.
        if (collect_) {
            collect_ = false;
            eng::GC::Collect();  // the last page's pictures were freed at the end of the previous
                                 // frame
        }
        if (eng::Input::GetKeyDown(eng::Key::Right)) Next();
        if (eng::Input::GetKeyDown(eng::Key::Left)) Previous();
        if (eng::Input::GetBackKeyDown()) eng::Application::Quit();
    }

    void Next() { ShowPage((current_ + 1) % static_cast<int>(pages.size())); }
    void Previous() {
        // The size is added before taking 1 away because % of a negative number is negative in
        // C++: from page 0 of 5 this gives (0 + 5 - 1) % 5 = 4.
        ShowPage((current_ + static_cast<int>(pages.size()) - 1) % static_cast<int>(pages.size()));
    }

    void ShowPage(int index) {
        current_ = index;
        // Walking up by index relies on Destroy leaving the child list as it is until later; if
        // children left at once, every second one would be missed.
        for (std::size_t i = 0; i < content->childCount(); ++i) content->child(i)->Destroy();
        const Page& page = pages[static_cast<std::size_t>(index)];
        pageLabel->SetText(page.title + "   <color=#8592adff>" + std::to_string(index + 1) + " / " +
                           std::to_string(pages.size()) + "</color>");
        Node* root = content->CreateChild("Page");
        root->Stretch();
        // The old label goes with its page, so the pointer is dropped before anything can write to
        // it. BuildSounds sets it again.
        status = nullptr;
        switch (page.kind) {
            case Page::Kind::Deck:
                BuildDeck(*root, page);
                break;
            case Page::Kind::Grid:
                BuildGrid(*root, page, false);
                break;
            case Page::Kind::Sliced:
                BuildGrid(*root, page, true);
                break;
            case Page::Kind::Sounds:
                BuildSounds(*root);
                break;
            case Page::Kind::Empty:
                AddLabel(*root, "No pictures found: pictures/index.txt is missing from the assets.",
                         26, kLabel);
                break;
        }
        collect_ = true;
    }

private:
    void BuildDeck(Node& root, const Page& page) {
        const std::vector<eng::SpriteRef> faces = eng::Resources::LoadDeck(page.items[0]);
        if (faces.empty()) {
            AddLabel(root, "Missing picture " + page.items[0], 24, kLabel);
            return;
        }
        Node* grid = root.CreateChild("Grid");
        grid->Stretch(0, 0, 0, 0);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            // Faces fill the grid row by row: with 13 columns, face 14 goes to column 1 of row 1.
            const int c = static_cast<int>(i) % page.cols, r = static_cast<int>(i) / page.cols;
            Node* cell = AddCell(*grid, std::to_string(i), c, r, page.cols, page.rows, 3);
            auto* img = cell->AddComponent<eng::Image>();
            img->sprite = faces[i];
            img->preserveAspect = true;
        }
    }

    void BuildGrid(Node& root, const Page& page, bool sliced) {
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const std::string& path = page.items[i];
            const int c = static_cast<int>(i) % page.cols, r = static_cast<int>(i) / page.cols;
            Node* cell = AddCell(root, std::to_string(i), c, r, page.cols, page.rows, 4);
            cell->AddComponent<eng::Image>()->color = kCell;
            Node* pic = cell->CreateChild("Picture");
            // The 22 left free at the bottom holds the caption, 20 high and 2 above the cell's
            // edge. Stretched pieces get wider side margins.
            pic->Stretch(sliced ? 16 : 6, sliced ? 10 : 6, sliced ? 16 : 6, 22);
            auto* img = pic->AddComponent<eng::Image>();
            img->sprite = eng::Resources::Load(path);
            if (sliced)
                img->type = eng::Image::Type::Sliced;
            else
                img->preserveAspect = true;
            // A picture that fails to load shows as a dark red box, so a gap in the assets stands
            // out under its caption.
            if (!img->sprite) img->color = Color::Hex(0x5a2030ff);
            Node* caption = cell->CreateChild("Caption");
            caption->Place({0, 1}, {0, 1}, {0, -2}, {0, 20});
            // The caption runs along the bottom edge of the cell, 8 narrower than the cell, so a
            // long name shrinks to fit its column.
            caption->SetAnchors({0, 1}, {1, 1});
            caption->sizeDelta = {-8, 20};
            caption->anchoredPosition = {0, -2};
            caption->pivot = {0.5f, 1};
            // Numbered pictures show their path (just the number for long
            // folder names, which the page title gives), named ones their name.
            const std::string folder = path.substr(0, path.find('/'));
            const std::string name = path.substr(path.find('/') + 1);
            const bool numbered = !name.empty() && name[0] >= '0' && name[0] <= '9';
            // For example "UI/icon_help" reads "icon_help", "Chips/3" stays whole, and
            // "Achievements/07" becomes "No. 07", as its folder name has 12 letters.
            const std::string text = !numbered ? name : folder.size() > 10 ? "No. " + name : path;
            auto* t = AddLabel(*caption, text, 14, kDim);
            t->minFontSize = 9;
        }
    }

    void BuildSounds(Node& root) {
        std::vector<std::string> names;
        // With an error code the iterator comes out empty when the folder can't be opened, where
        // the plain form would throw.
        std::error_code ec;
        for (const auto& e :
             std::filesystem::directory_iterator(eng::Resources::assetDir() + "/sounds", ec)) {
            if (e.path().extension() == ".wav") names.push_back(e.path().stem().string());
        }
        // A directory is listed in no fixed order; sorting keeps each button in the same place.
        std::sort(names.begin(), names.end());
        std::vector<std::pair<std::string, std::string>> tracks;  // number, title
        std::ifstream list(eng::Resources::assetDir() + "/music/tracks.txt");
        std::string line;
        while (std::getline(list, line)) {
            std::istringstream in(line);
            std::string number, title;
            // The first word is the number and the rest of the line the title: "01 Slow Blues"
            // gives "01" and "Slow Blues". The number stays text, as it is also the file name, and
            // a line without a title is left out.
            if (in >> number && std::getline(in >> std::ws, title))
                tracks.emplace_back(number, title);
        }

        Node* sfxHead = root.CreateChild("SoundsHeader");
        sfxHead->Place({0, 0}, {0, 0}, {8, 4}, {600, 36});
        AddLabel(*sfxHead, "Sounds: touch to play", 24, kGold, Align::Left)->bold = true;
        Node* sfx = root.CreateChild("Sounds");
        sfx->SetAnchors({0, 0}, {1, 0.5f});
        // Taking 44 off the height and moving down by half of it keeps the lower edge at the
        // middle of the page and frees the top 44 for the header.
        sfx->sizeDelta = {0, -44};
        sfx->anchoredPosition = {0, 22};
        const int cols = 5;
        const int rows = std::max(1, static_cast<int>((names.size() + cols - 1) / cols));
        for (std::size_t i = 0; i < names.size(); ++i) {
            Node* cell = AddCell(*sfx, names[i], static_cast<int>(i) % cols,
                                 static_cast<int>(i) / cols, cols, rows, 6);
            std::string caption = names[i];
            // toupper needs a value in the range of unsigned char, hence the casts. The name is
            // never empty: a file called just ".wav" counts as having no extension and was not
            // listed.
            caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(caption[0])));
            Node* b = AddButton(*cell, "Button", caption, "UI/button_blue");
            b->Stretch();
            const std::string clip = "sounds/" + names[i];
            // The name and path are copied into the listener, since names is gone once this method
            // returns.
            b->GetComponent<eng::Button>()->onClick.AddListener([this, clip, name = names[i]] {
                // The clip is loaded on touch, not when the page is built. If it can't be loaded
                // nothing plays, but the status line still names it.
                if (auto c = eng::Resources::LoadClip(clip)) sounds->PlayOneShot(c);
                lastSound_ = name;
                ShowStatus();
            });
        }

        Node* musicHead = root.CreateChild("MusicHeader");
        musicHead->SetAnchors({0, 0.5f}, {1, 0.5f});
        musicHead->pivot = {0, 0};
        musicHead->sizeDelta = {-16, 36};
        musicHead->anchoredPosition = {8, 6};
        AddLabel(*musicHead, "Music: touch to play, again to stop", 24, kGold, Align::Left)->bold =
            true;
        Node* tracksNode = root.CreateChild("Music");
        tracksNode->SetAnchors({0, 0.5f}, {1, 0.88f});
        // Same shift as for the sounds: the area starts 48 below the middle, under a header that
        // ends at 6 + 36 = 42.
        tracksNode->sizeDelta = {0, -48};
        tracksNode->anchoredPosition = {0, 24};
        const int tcols = 2;
        const int trows = std::max(1, static_cast<int>((tracks.size() + tcols - 1) / tcols));
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const auto& [number, title] = tracks[i];
            Node* cell = AddCell(*tracksNode, "Track" + number, static_cast<int>(i) % tcols,
                                 static_cast<int>(i) / tcols, tcols, trows, 6);
            Node* b = AddButton(*cell, "Button", "\u266a  " + title, "UI/button_gold");
            b->Stretch();
            b->GetComponent<eng::Button>()->onClick.AddListener(
                [this, number = number, title = title] { ToggleTrack(number, title); });
        }
        Node* st = root.CreateChild("Status");
        st->SetAnchors({0, 0.9f}, {1, 1});
        st->sizeDelta = {-16, 0};
        // Must be set before ShowStatus, which then names a track still playing from an earlier
        // visit to this page.
        status = AddLabel(*st, "", 22, kLabel);
        if (tracks.empty() && names.empty())
            status->SetText("No sounds found in the assets.");
        else
            ShowStatus();
    }

    void ToggleTrack(const std::string& number, const std::string& title) {
        // Has to be worked out before Stop and clear, which wipe what it looks at. Asking
        // isPlaying as well means a track that is no longer sounding starts again on a touch
        // instead of being switched off.
        const bool same = playing_ == number && music->isPlaying();
        music->Stop();
        playing_.clear();
        if (!same) {
            music->clip = eng::Resources::LoadClip("music/" + number);
            music->loop = true;
            music->Play();
            playing_ = number;
            playingTitle_ = title;
        }
        ShowStatus();
    }

    void ShowStatus() {
        // Nothing to update while another page is on show.
        if (status == nullptr) return;
        std::string text =
            playing_.empty() ? "No music" : "Music: <color=#e8b84aff>" + playingTitle_ + "</color>";
        if (!lastSound_.empty())
            text += "     Last sound: <color=#e8b84aff>" + lastSound_ + "</color>";
        status->SetText(text);
    }

    int current_ = 0;
    // Set by ShowPage to ask for one collection in a later Update.
    bool collect_ = false;
    // Number of the track switched on, empty for none; playingTitle_ counts only while this is
    // set.
    std::string playing_;
    std::string playingTitle_;
    std::string lastSound_;
};

void BuildGallery(Node& sceneRoot) {
    Node* root = sceneRoot.CreateChild("Gallery");
    root->Stretch();
    root->AddComponent<eng::Image>()->color = kBackground;

    Node* bar = AddPanel(*root, "TitleBar", kBar);
    bar->SetAnchors({0, 0}, {1, 0});
    bar->pivot = {0.5f, 0};
    bar->sizeDelta = {0, kBarHeight};
    bar->anchoredPosition = {};
    Node* accent = AddPanel(*bar, "Accent", kGold);
    accent->SetAnchors({0, 1}, {1, 1});
    accent->pivot = {0.5f, 1};
    accent->sizeDelta = {0, 3};
    accent->anchoredPosition = {};

    Node* title = bar->CreateChild("Title");
    title->Place({0, 0.5f}, {0, 0.5f}, {28, 0}, {300, 50});
    auto* titleText = AddLabel(*title, "Ace High <color=#e8b84aff>Gallery</color>", 30,
                               Color::White(), Align::Left);
    titleText->bold = true;

    Node* pageLabel = bar->CreateChild("PageLabel");
    pageLabel->SetAnchors({0, 0}, {1, 1});
    // Takes 360 off each side, and the shift of -40 makes that 320 on the left and 400 on the
    // right, where the two buttons reach 184 + 150 = 334 in from the edge.
    pageLabel->sizeDelta = {-2 * 360, 0};
    pageLabel->anchoredPosition = {-40, 0};
    auto* pageText = AddLabel(*pageLabel, "", 24, kLabel);
    pageText->minFontSize = 14;

    Node* content = root->CreateChild("Content");
    // The top margin is the bar's height plus 16, so pages start below the bar.
    content->Stretch(20, kBarHeight + 16, 20, 16);

    auto* view = root->AddComponent<GalleryView>();
    view->pages = ReadPages(eng::Resources::assetDir());
    view->content = content;
    view->pageLabel = pageText;
    // Both sources sit on the gallery's root and not on a page, so turning the page doesn't cut
    // off what is playing. Music has its own, which lets ToggleTrack stop it without touching the
    // sounds.
    view->music = root->AddComponent<eng::AudioSource>();
    view->sounds = root->AddComponent<eng::AudioSource>();

    Node* prev = AddButton(*root, "Prev", "\u25c0  Prev", "UI/button_blue");
    // The pivot is on the right edge, so Next covers 22 to 172 from the right and Prev starts at
    // 184, a gap of 12. Half the bar's height centres both in the bar.
    prev->Place({1, 0}, {1, 0.5f}, {-184, kBarHeight / 2}, {150, 54});
    prev->GetComponent<eng::Button>()->onClick.AddListener([view] { view->Previous(); });
    Node* next = AddButton(*root, "Next", "Next  \u25b6", "UI/button_green");
    next->Place({1, 0}, {1, 0.5f}, {-22, kBarHeight / 2}, {150, 54});
    next->GetComponent<eng::Button>()->onClick.AddListener([view] { view->Next(); });
}

}  // namespace

void RegisterGalleryScene(eng::Engine& engine) {
    engine.RegisterScene("gallery", BuildGallery);
}
