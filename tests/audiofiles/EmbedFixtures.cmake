# Writes OUTPUT, a C++ source that holds every file of the FOLDER list except scripts as an AudioFixture,
# named without its folder, so that the test program finds its fixtures wherever it runs.
#   cmake "-DFOLDER=first;second" -DOUTPUT=... -P EmbedFixtures.cmake
set(paths "")
foreach(folder IN LISTS FOLDER)
  file(GLOB found ${folder}/*)
  list(APPEND paths ${found})
endforeach()
list(FILTER paths EXCLUDE REGEX "[.]sh$")
list(SORT paths)
set(arrays "")
set(entries "")
set(index 0)
foreach(path IN LISTS paths)
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char fixture${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", fixture${index}, sizeof fixture${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by EmbedFixtures.cmake from the audio test fixtures.\n#include \"AudioFixtures.h\"\n\n"
  "namespace {\n${arrays}} // namespace\n\nconst AudioFixture kAudioFixtures[] = {\n${entries}};\n"
  "const int kAudioFixtureCount = ${index};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
