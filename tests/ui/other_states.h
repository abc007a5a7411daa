#pragma once
// One state per tab far from the start-up state (switches off, rows and
// lists at their other ends, other texts), for the round trips through the tabs.

#include "config/form_state.h"

namespace nodra::test {

inline config::LoopsState OtherLoops()
{
    config::LoopsState state;
    state.loops = {{{false, true, true, 0, 15}, {true, false, false, 7, 8}, {false, false, true, 15, 0},
                    {true, true, false, 1, 2}}};
    return state;
}

inline config::OutputsState OtherOutputs()
{
    config::OutputsState state;
    state.fireRelay = false;  // its rows disabled: they still give their values
    state.faultRelay = true;
    state.sirenOutput = false;
    state.fireRelayRules = {{{true, {true, false, true, false}}, {false, {false, true, false, true}},
                             {true, {true, true, true, true}}}};
    state.faultRelayRules = {{{false, {false, false, false, true}}, {true, {true, false, false, false}},
                              {false, {false, false, false, false}}}};
    state.sirenLimited = true;
    state.sirenLimitMinutes = 42;
    state.communicatorConnected = false;
    state.builtWithCommunicator = true;
    return state;
}

inline config::UsersState OtherUsers()
{
    config::UsersState state;
    const QString passwords[] = {"12345678", "", "0", "987", "5", "43210"};
    for (int u = 0; u < config::kUserCount; ++u)
        state.users[size_t(u)].password = passwords[u];
    state.users[0].loopAccess = {false, false, false, false};
    state.users[1].loopAccess = {true, true, true, true};
    state.users[2].loopAccess = {true, false, false, true};
    state.users[3].loopAccess = {false, true, true, false};
    return state;
}

inline config::NumbersState OtherNumbers()
{
    config::NumbersState state;
    state.telephones[0] = {"12ABCD", false, "00A1", true, 15, config::kSirenAnswer, "FFFF", QTime(23, 59), 1};
    state.telephones[1] = {"", true, "BEEF", false, 1, config::kRadionics, "0000", QTime(0, 0), 24};
    state.diallingAttempts = 99;
    state.numberPause = "42";
    state.autoReset = false;  // its bar disabled: it still gives its value
    state.autoResetHours = 48;
    return state;
}

}  // namespace nodra::test
