#include "reports/layouts.h"

namespace reports {
void ShowDrpp8(forms::AppContext&, const report::RowSource&) {}
}  // namespace reports
