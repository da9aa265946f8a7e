# Makes the browser build's ES module: the classic script build SCRIPT with
# the export lines of EXPORT after it, written to OUTPUT.
# Usage: cmake -DSCRIPT=... -DEXPORT=... -DOUTPUT=... -P web_module.cmake
file(READ ${SCRIPT} program)
file(READ ${EXPORT} export_lines)
file(WRITE ${OUTPUT} "${program}\n${export_lines}")
