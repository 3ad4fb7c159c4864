/*
 * Gives the app context a factory that makes Connections from its database folder.
 */
#include "register/connections_service.h"

#include "register/store/store.h"

namespace store {

void ProvideConnections(forms::AppContext& app) {
    app.provide<Connections>([](forms::AppContext& a) {
        return std::make_unique<Connections>(a.databaseFolder().toStdString());
    });
}

}  // namespace store
