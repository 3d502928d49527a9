#! ram 16k
