#include "register/connections_service.h"

#include "register/store/store.h"

void ProvideConnections(forms::AppContext& app) {
    app.provide<store::Connections>([](forms::AppContext& a) {
        return std::make_unique<store::Connections>(a.databaseFolder().toStdString());
    });
}
