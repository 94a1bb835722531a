-- Signs the demo owner in over and over; every answer costs one password hash.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"email":"ada@example.com","password":"cloverhub-demo"}'
