// A fresh headless engine whose desktop SDK answers a fixed identity (project "p1", app "a1",
// device "i1", user "u1", package "org.example.tankorb"), for tests of the cash-server records
// and exchanges. The settings are the defaults (request key "kvmt4938", response key "hpyg571").
#pragma once

#include "support/EngineFixture.h"

namespace testsupport {

class CashFixture : public EngineFixture {
protected:
    void SetUp() override;
};

} // namespace testsupport
