# SPDX-License-Identifier: GPL-2.0-or-later
# Writes OUTPUT, a C++ source that holds the files of PAGE_DIR as PageAssets:
# cmake -DPAGE_DIR=... -DOUTPUT=... -P embed_page.cmake
set(files index.html style.css app.js icon.svg)
set(paths / /style.css /app.js /icon.svg)
set(types text/html text/css text/javascript image/svg+xml)
set(arrays "")
set(rows "")
list(LENGTH files count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET files ${i} file)
  list(GET paths ${i} path)
  list(GET types ${i} type)
  if(type MATCHES "^text/")
    string(APPEND type "; charset=utf-8")
  endif()
  file(READ ${PAGE_DIR}/${file} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kAsset${i}[] = {${bytes} 0};\n")
  string(APPEND rows "    {\"${path}\", \"${type}\", {kAsset${i}, ${size}}},\n")
endforeach()
file(WRITE ${OUTPUT}.new
"// SPDX-License-Identifier: GPL-2.0-or-later\n// Generated from src/serve/page/ by embed_page.cmake; do not edit.\n"
"#include \"serve/page_assets.hpp\"\n\n"
"namespace serve {\n\nnamespace {\n\n${arrays}\n"
"constexpr PageAsset kAssets[] = {\n${rows}};\n\n}  // namespace\n\n"
"std::span<const PageAsset> PageAssets() { return kAssets; }\n\n}  // namespace serve\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
