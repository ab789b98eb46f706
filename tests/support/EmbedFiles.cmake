# Writes OUTPUT, a C++ source that holds every file of the FOLDER list except scripts as an element of the
# array NAME (type TYPE, declared in HEADER as {name, data, size}), named without its folder, and their
# number as COUNT (NAME followed by "Count" when not given), so that a test program finds its fixtures
# wherever it runs, emulators included.
#   cmake "-DFOLDER=first;second" -DOUTPUT=... -DHEADER=X.h -DTYPE=T -DNAME=kFixtures [-DCOUNT=...]
#         -P EmbedFiles.cmake
if(NOT COUNT)
  set(COUNT ${NAME}Count)
endif()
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
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}};\n")
  string(APPEND entries "    {\"${name}\", file${index}, sizeof file${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Made by EmbedFiles.cmake from the test fixtures.\n#include \"${HEADER}\"\n\n"
  "namespace {\n${arrays}} // namespace\n\nconst ${TYPE} ${NAME}[] = {\n${entries}};\n"
  "const int ${COUNT} = ${index};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
