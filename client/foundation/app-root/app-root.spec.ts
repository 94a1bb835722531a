import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { provideRouter, Router } from '@angular/router';
import { AppRoot } from './app-root';
import { provideApi } from '../http/provide-api';

@Component({ template: '<h1>first</h1>' })
class FirstPage {}

describe('AppRoot', () => {
  afterEach(() => document.documentElement.classList.remove('cd-loading'));

  it('shows a view hidden for a custom domain once the first navigation completes', async () => {
    document.documentElement.classList.add('cd-loading');
    TestBed.configureTestingModule({
      imports: [AppRoot],
      providers: [provideRouter([{ path: '', component: FirstPage }]), provideApi()],
    });
    const fixture = TestBed.createComponent(AppRoot);
    expect(document.documentElement.classList.contains('cd-loading')).toBe(true);

    await TestBed.inject(Router).navigateByUrl('/');
    await fixture.whenStable();

    expect(document.documentElement.classList.contains('cd-loading')).toBe(false);
    expect((fixture.nativeElement as HTMLElement).querySelector('h1')?.textContent).toBe('first');
  });
});
