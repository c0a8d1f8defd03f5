#pragma once

// Whether windows are drawn light or dark: what the desktop asks for
// (AppearanceSource) and what the theme draws in (Kiv::Appearance).
enum class Appearance { light, dark };
