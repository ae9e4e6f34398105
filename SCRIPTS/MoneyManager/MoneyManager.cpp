/*
 * Both coin kinds go through one Add and one Spend, which take the balance by reference, so the
 * same limits hold for either. The public adders rewrite the labels after a successful Add, while
 * Spend does so itself once it has paid.
 */
#include "MoneyManager/MoneyManager.h"

#include <climits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void MoneyManager::AddSilverCoins(int amount) {
    if (Add(_silverCoins, amount)) UpdateUI();
}

void MoneyManager::AddCuprumCoins(int amount) {
    if (Add(_cuprumCoins, amount)) UpdateUI();
}

bool MoneyManager::SpendCuprumCoins(int amount) {
    return Spend(_cuprumCoins, amount);
}

bool MoneyManager::SpendSilverCoins(int amount) {
    return Spend(_silverCoins, amount);
}

// The result tells whether the amount was accepted, not whether all of it fitted: adding 10 to a
// balance 4 short of INT_MAX stops at INT_MAX and still returns true.
bool MoneyManager::Add(int& balance, int amount) {
    if (amount < 0) {
        GetEngine().GetLog().Warning("MoneyManager: a negative amount of coins cannot be added; nothing changes");
        return false;
    }
    // A balance stops at the largest int rather than wrapping round.
    balance = amount > INT_MAX - balance ? INT_MAX : balance + amount;
    return true;
}

bool MoneyManager::Spend(int& balance, int amount) {
    if (amount < 0) {
        GetEngine().GetLog().Warning("MoneyManager: a negative amount of coins cannot be spent; nothing changes");
        return false;
    }
    if (balance < amount) return false;
    balance -= amount;
    UpdateUI();
    return true;
}

void MoneyManager::UpdateUI() {
    if (engine::Text* silver = _SilverCoinsText.Get()) silver->SetText(std::to_string(_silverCoins));
    if (engine::Text* cuprum = _CuprumCoinsText.Get()) cuprum->SetText(std::to_string(_cuprumCoins));
}
