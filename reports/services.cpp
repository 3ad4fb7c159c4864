// The report services of the run, made on first use.
#include "reports/deAntarPos.h"
#include "reports/layouts.h"

namespace reports {

void ProvideReports(forms::AppContext& app) {
    app.provide<DeAntarPos>([](forms::AppContext& a) {
        return std::make_unique<DeAntarPos>(a.databaseFolder().toStdString());
    });
    app.provide<drAntarPos>([](forms::AppContext&) { return std::make_unique<drAntarPos>(); });
    app.provide<drpp8>([](forms::AppContext&) { return std::make_unique<drpp8>(); });
}

}  // namespace reports
