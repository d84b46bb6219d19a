#pragma once

namespace qz::contract {

// Which answers of a contract table a runner checks: Windows' (the doubles,
// natively) or Wine's (the real services in a Wine prefix), where the two
// differ.
enum class Side { Windows, Wine };

}  // namespace qz::contract
