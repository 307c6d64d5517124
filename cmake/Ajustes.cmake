# Build settings: one value each, used everywhere it is needed.
include_guard(GLOBAL)

set(PIRELA_IDENTIFICADOR "br.com.pirela.app" CACHE STRING "Application identifier (reverse domain, 17 characters)")
set(PIRELA_HOST_DA_WEB "pirela.com.br" CACHE STRING "Host of the service's web origin (REST API under /api/v1)")
set(PIRELA_BASE_DA_API "https://${PIRELA_HOST_DA_WEB}/api/v1" CACHE STRING "Base URL of the REST API")
set(PIRELA_HOST_DO_GATEWAY "gateway.pirela.com.br" CACHE STRING "Host of the realtime gateway")
set(PIRELA_ENDERECO_DO_GATEWAY "wss://${PIRELA_HOST_DO_GATEWAY}/gateway" CACHE STRING "Realtime gateway address")
set(PIRELA_HOST_DE_ATUALIZACAO "pirela.com.br" CACHE STRING "Host of the maker's web site serving updates")
set(PIRELA_ENDERECO_DE_ATUALIZACAO "https://${PIRELA_HOST_DE_ATUALIZACAO}/downloads/atualizacao.json" CACHE STRING "Update manifest address")
set(PIRELA_CHAVE_DE_ATUALIZACAO "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXk6IDIwNjgwQUNGNUQyQ0IwODgKUldTSXNDeGR6d3BvSUtWd3hNMWVsRTVENjdFbFVad2tXVSs0UTBHQzRraWhiWGZkWStsUDlSeGsK" CACHE STRING "Update public key: base64 of the two-line minisign public-key file (152 characters)")
set(PIRELA_CA_EXTRA "" CACHE FILEPATH "Test builds only: an extra CA bundle the HTTPS clients trust besides the system's")
