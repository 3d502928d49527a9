#! ram 32k
