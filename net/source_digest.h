// The fingerprint of what decides a race: a SHA-256 of the sources of the game's libraries
// (the virtual PC, the race, the game's screens and flow), taken when the game was built, from
// the files themselves and their paths in the source tree, so that the native and the
// WebAssembly builds of the same sources have the same one.
#pragma once

#include "net/messages.h"

namespace kelvane::net {

const SourceDigest& GameSourceDigest();

}  // namespace kelvane::net
