#pragma once

#include <deque>
#include <string>

#include "engine/widgets.h"
#include "table/table_ports.h"

// The table's one-line narration: numbered hints in blue, actions and winners
// in red. Every line shown is kept in the history (newest last, at most 100
// entries after each call) for the history panel. It shows what the table
// reports as hints and lines.
class Hints : public eng::Component, public TableListener {
public:
    static constexpr std::size_t kHistoryLimit = 100;
    // Light enough to read at 4.5:1 or better on the navy bar and panels.
    static constexpr const char* kHintTag = "<color=#6cc4f0ff>";
    static constexpr const char* kActionTag = "<color=#ff8a7aff>";
    static inline Hints* instance = nullptr;

    eng::Text* text = nullptr;
    // A deque: once full, every line drops the oldest, which a vector would shift.
    std::deque<std::string> history;

    // Shows the translation of "HINT_ID_" + id; 18 also starts a new hand in the history.
    static void ShowHint(int id);
    static void ShowHint(const std::string& action);
    // The live history, or an empty list when the scene has no hint line.
    static const std::deque<std::string>& GetHistory();

    void OnHint(int id) override;
    void OnLine(const std::string& line) override;

    void Awake() override;
    ~Hints() override {
        if (instance == this) instance = nullptr;
    }

private:
    void Show(std::string line, bool separator);
};
