* Floating-point package: conversions between numbers, whole numbers and text.
