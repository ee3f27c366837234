# cmake -DIN=<file> -DOUT=<source> -DSYM=<symbol> -P EmbedFile.cmake
# Writes the bytes of IN as a C++ array (plus a terminating 0 that the size leaves out).
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${IN}\nextern const unsigned char ${SYM}[];\nextern const unsigned long ${SYM}_size;\nconst unsigned char ${SYM}[] = {\n${bytes}0x00};\nconst unsigned long ${SYM}_size = ${size};\n")
