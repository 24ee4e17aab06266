int logged() { return 0; }
