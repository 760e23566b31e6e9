/*
 * Hands over to the application facade's start-up when the component starts.
 */
#include "core/Main.h"

#include "core/AppFacade.h"

namespace hall {

void Main::Start() {
    AppFacade::Instance().StartUp();
}

}  // namespace hall
