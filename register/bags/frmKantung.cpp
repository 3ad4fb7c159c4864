#include "register/bags/frmKantung.h"

frmKantung::frmKantung(forms::AppContext& app, QWidget* owner) : forms::Form(app, owner) {}
