/*
 * Keeps reset callbacks in a function-local static, built on first use, so static initialisers in
 * other files can register in any order.
 */
#include "platform/core/StaticState.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resetters() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool StaticState::OnReset(std::function<void()> reset) {
    Resetters().push_back(std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (auto& r : Resetters()) r();
}

}  // namespace engine
