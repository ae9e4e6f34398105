#pragma once
// The wallet of the current run: silver and copper (Cuprum) coins, each shown in its label. Every
// run starts with none and nothing is stored. The labels keep their authored text until a
// balance first changes; from then on every change rewrites both. A spend never takes a balance
// below 0, and a negative amount to add or spend is refused with a warning.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class MoneyManager : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> _SilverCoinsText;
    engine::Ref<engine::Text> _CuprumCoinsText;

    int SilverCoins() const { return _silverCoins; }
    int CuprumCoins() const { return _cuprumCoins; }

    void AddSilverCoins(int amount);
    void AddCuprumCoins(int amount);
    // True, having paid, when the balance holds amount; false, changing nothing, otherwise.
    bool SpendCuprumCoins(int amount);
    bool SpendSilverCoins(int amount);

    // Writes both balances into their labels as plain decimal numbers.
    void UpdateUI();

private:
    bool Add(int& balance, int amount);
    bool Spend(int& balance, int amount);

    int _silverCoins = 0;
    int _cuprumCoins = 0;
};
