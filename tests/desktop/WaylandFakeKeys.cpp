// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Presses and releases keys in a KWin Wayland session for the desktop test, through KWin's
// fake-input protocol, so that they take the compositor's own path (global shortcuts
// included). Each argument is an evdev key code with "+" to press or "-" to release:
//   WaylandFakeKeys +125 +42 +21 -21 -42 -125      (Meta+Shift+Y)
// KWin offers the protocol only to programs whose desktop entry asks for it
// (X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input). Built by the test script itself.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

org_kde_kwin_fake_input* fakeInput = nullptr;

void announced(void*, wl_registry* registry, uint32_t name, const char* interfaceName,
               uint32_t version)
{
    if (std::strcmp(interfaceName, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announced, withdrawn};

} // namespace

int main(int argc, char* argv[])
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "the compositor offers no fake input to this program\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "Ephemora desktop test", "test key presses");
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.size() < 2 || (argument[0] != '+' && argument[0] != '-')) {
            std::fprintf(stderr, "not a key: %s\n", argv[i]);
            return 2;
        }
        const auto key = static_cast<uint32_t>(std::strtoul(argument.c_str() + 1, nullptr, 10));
        org_kde_kwin_fake_input_keyboard_key(fakeInput, key, argument[0] == '+' ? 1 : 0);
        wl_display_roundtrip(display);
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
