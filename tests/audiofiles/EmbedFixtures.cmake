# Writes OUTPUT, a C++ source that holds every file of FOLDER except its script as an AudioFixture, so
# that the test program finds its fixtures wherever it runs.
#   cmake -DFOLDER=... -DOUTPUT=... -P EmbedFixtures.cmake
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*)
list(FILTER files EXCLUDE REGEX "[.]sh$")
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS files)
  file(READ ${FOLDER}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char fixture${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", fixture${index}, sizeof fixture${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by EmbedFixtures.cmake from tests/audiofiles/fixtures.\n#include \"AudioFixtures.h\"\n\n"
  "namespace {\n${arrays}} // namespace\n\nconst AudioFixture kAudioFixtures[] = {\n${entries}};\n"
  "const int kAudioFixtureCount = ${index};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
