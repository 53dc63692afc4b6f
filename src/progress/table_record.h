#pragma once

#include <string>

#include "table/table_ports.h"

// Writes what the table reports of the human into the statistics and
// completes the achievements it earns. One for the whole process; the table
// scene adds it to its table.
class TableRecord : public TableListener {
public:
    static TableRecord& Shared();
    // The lifetime counters the result screen subtracts from, as they stand now.
    static ResultBaseline Baseline();

    void OnHumanHandPlayed() override;
    void OnHumanShowdown() override;
    void OnHumanShowdownWon(int stakeLevel) override;
    void OnHumanBet() override;
    void OnHumanAllIn() override;
    void OnHumanFold() override;
    void OnHumanHandWon(int experience, bool allIn, int streak) override;
    void OnHumanChips(int total) override;
    void OnHumanChipsWon(int amount) override;
    void OnHumanBestHand(int rank, const std::string& hand) override;
    void OnPlayersRemoved(int count) override;
    void OnStakesPlayed(int level) override;
    void OnMatchTime(float seconds) override;
};

// The table's pictures from the chosen skins and the profile: chips and
// avatars, and the human's name and avatar.
class ProfileArt : public TableArt {
public:
    static const ProfileArt& Shared();

    eng::SpriteRef ChipsSprite(int level) const override;
    eng::SpriteRef AvatarSprite(int id) const override;
    std::string PlayerName() const override;
    int PlayerAvatar() const override;
};
