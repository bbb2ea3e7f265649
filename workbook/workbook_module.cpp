// The module's one exported function: writeScheduleWorkbook behind a plain
// symbol that the program looks up by name. No exception leaves the module.
#include "workbook_module.h"

#include <exception>
#include <type_traits>

#if defined(_WIN32)
#define TAMSEL_MODULE_EXPORT __declspec(dllexport)
#else
#define TAMSEL_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TAMSEL_MODULE_EXPORT bool TAMSEL_WORKBOOK_ENTRY(const char* path, const tamsel::WorkbookContent* content,
                                                          std::string* reason)
{
    static_assert(std::is_same_v<decltype(&TAMSEL_WORKBOOK_ENTRY), tamsel::WorkbookModuleEntry>);
    try {
        const tamsel::WorkbookResult result = tamsel::writeScheduleWorkbook(path, *content);
        if (!result.ok)
            *reason = result.reason;
        return result.ok;
    } catch (const std::exception& e) {
        *reason = e.what();
    } catch (...) {
        *reason = "the workbook writer failed";
    }
    return false;
}
