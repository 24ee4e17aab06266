int linked() { return 0; }
