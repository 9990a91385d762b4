/* The language module holds resources only; its entry does nothing. */
int __stdcall LanguageModuleEntry(void* module, unsigned long reason,
                                  void* reserved) {
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
