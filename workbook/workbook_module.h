#pragma once
// The workbook writer as a module of its own (tamsel-workbook.so, or .dll on
// Windows), which the program loads the first time a workbook is saved:
// libxlsxwriter and what it links (zlib's minizip, OpenSSL's libcrypto) then
// cost nothing at start-up. The module is built and installed with the
// program, so both sides share these declarations; the entry's name carries
// the version, so a module left over from another version is never called.
#include "workbook/schedule_workbook.h"

namespace tamsel {

// The entry, exported as TAMSEL_WORKBOOK_ENTRY (a name the build gives, such
// as tamsel_write_workbook_1_02): writes the workbook to the path; false with
// the reason in `reason`.
using WorkbookModuleEntry = bool (*)(const char* path, const WorkbookContent* content, std::string* reason);

} // namespace tamsel
