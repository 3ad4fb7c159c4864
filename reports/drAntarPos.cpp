#include "reports/layouts.h"

namespace reports {
void ShowDrAntarPos(forms::AppContext&, const report::RowSource&) {}
}  // namespace reports
