#include "reports/frmP4.h"

frmP4::frmP4(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {}
