#pragma once

#include "platform/forms/form.h"

class frmKantung : public forms::Form {
    Q_OBJECT
public:
    frmKantung(forms::AppContext& app, QWidget* owner);
};
