// Any bytes as a pass's results file (the class report reads whatever lies in a shared
// folder): the reader never crashes, and a record it accepts is written back to a file that
// reads as the same record.

#include <string>

#include "fuzz_support.h"
#include "lessons/pass_record.h"

using namespace vertunya;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const PassRecordRead read = PassRecordFromJson(bytes);
    if (!read.Record) return 0;
    const std::string written = PassRecordToJson(*read.Record);
    const PassRecordRead again = PassRecordFromJson(written);
    if (!again.Record || PassRecordToJson(*again.Record) != written) __builtin_trap();
    (void)TotalsOf(*again.Record);
    return 0;
}
