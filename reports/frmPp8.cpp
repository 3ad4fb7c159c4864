#include "reports/frmPp8.h"

frmPp8::frmPp8(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {}
