# Writes the definition of NEmbeddedFontFiles() (src/graphics/NEmbeddedFonts.h) with the bytes of font files.
#
#   cmake -DOUTPUT=file.cpp -DFONTS=a.ttf;b.ttf -P NEmbedFonts.cmake
#
# Each file becomes one string literal of \x escapes, so that compilers read megabytes of it quickly.
cmake_minimum_required(VERSION 3.20)

set(text "// Written by cmake/NEmbedFonts.cmake from the installed font files; not to be edited.\n")
string(APPEND text "#include \"graphics/NEmbeddedFonts.h\"\n\nnamespace {\n\n")
string(REPEAT "." 128 line)
set(index 0)
set(entries "")
foreach(font IN LISTS FONTS)
  file(READ "${font}" hex HEX)
  file(SIZE "${font}" size)
  # 64 bytes a line, then each byte as an escape.
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "\n$" "" escaped "${escaped}")
  string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
  get_filename_component(name "${font}" NAME)
  string(APPEND text "// ${name}, ${size} bytes.\nconstexpr char kFont${index}[] =\n    \"${escaped}\";\n\n")
  string(APPEND entries "    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kFont${index}), ${size}),\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "const std::span<const uint8_t> kFiles[] = {\n${entries}};\n\n} // namespace\n\n")
string(APPEND text "std::span<const std::span<const uint8_t>> NEmbeddedFontFiles() noexcept {\n    return kFiles;\n}\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
