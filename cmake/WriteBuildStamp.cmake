# Writes OUTPUT: a C++ source that defines the time of this build in seconds since 1970 (UTC).
# Run by the build, not by the compiler, so a compiler cache never serves an old stamp.
string(TIMESTAMP now "%s" UTC)
file(WRITE "${OUTPUT}.tmp"
     "// Generated at build time; do not edit.\n"
     "#include <QtGlobal>\n"
     "namespace Velto::UIUtil {\n"
     "extern const qint64 buildTimeStamp;\n"
     "const qint64 buildTimeStamp = ${now};\n"
     "}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
