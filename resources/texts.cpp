/*
 * Loads the logo from the resources once, on first call.
 */
#include "resources/texts.h"

namespace resources {

QImage Logo() {
    static const QImage logo(QStringLiteral(":/logo.bmp"));
    return logo;
}

}  // namespace resources
