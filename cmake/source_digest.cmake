# Writes OUT, a C++ file defining kelvane::net::GameSourceDigest(): a SHA-256 of the sources
# of the game's libraries under ROOT (each file's path in the tree, then its bytes), in the
# order of their paths. Run at build time: cmake -DROOT=... -DOUT=... -P source_digest.cmake
set(rooms host platform model rules sailing screen flow)
set(files)
foreach(room ${rooms})
  file(GLOB room_files RELATIVE ${ROOT} ${ROOT}/${room}/*.cpp ${ROOT}/${room}/*.h)
  list(APPEND files ${room_files})
endforeach()
list(SORT files)
set(each "")
foreach(f ${files})
  file(SHA256 ${ROOT}/${f} file_hash)
  string(APPEND each "${f} ${file_hash}\n")
endforeach()
string(SHA256 digest "${each}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${digest}")
set(text "// Made by cmake/source_digest.cmake from the game's sources; not to be edited.
#include \"net/source_digest.h\"

namespace kelvane::net {

const SourceDigest& GameSourceDigest() {
  static const SourceDigest digest{${bytes}};
  return digest;
}

}  // namespace kelvane::net
")
file(WRITE ${OUT} "${text}")
