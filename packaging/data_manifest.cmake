# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the manifest of the shipped data, which an installed program
# compares with the copy kept in the user's data directory to bring that
# directory up to a newer installation (src/platform/data_manifest.hpp):
#   cmake -DDATA=<data folder> -DVERSION=<version> -DOUTPUT=<file> -P data_manifest.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${DATA} ${DATA}/*)
list(SORT files)
set(text "rymbar data manifest 1\nversion ${VERSION}\n")
foreach(file IN LISTS files)
  file(SHA256 ${DATA}/${file} checksum)
  file(SIZE ${DATA}/${file} size)
  string(APPEND text "${checksum} ${size} ${file}\n")
endforeach()
# Written whole under another name first: a build stopped half-way leaves
# no manifest cut short.
file(WRITE ${OUTPUT}.part "${text}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
